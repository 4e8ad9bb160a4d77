#pragma once

// The writes a device reply causes (its row and its log sentence) as one
// transaction: one commit and one set of syncs to disk instead of one per
// statement. Opened on construction, committed when the object goes; an inner
// one, or one opened while another transaction runs, adds its writes to the
// outer one. A failed commit is rolled back and reported to the debug log: the
// reply is lost as it would be had either write failed.
class ReplyTransaction
{
public:
    ReplyTransaction();
    ~ReplyTransaction();

    ReplyTransaction(const ReplyTransaction &) = delete;
    ReplyTransaction &operator=(const ReplyTransaction &) = delete;

private:
    bool m_began = false;
};
