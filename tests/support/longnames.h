#pragma once

// Long names of the user's for the tests of how screens show them.

#include <QString>

namespace LongNames {

// `count` letters of the words, again and again.
inline QString letters(const QString &words, int count)
{
    return words.repeated(count / words.size() + 1).left(count);
}

// `count` letters of "Meeting room of the north wing" in Hebrew, again and again.
inline QString hebrew(int count)
{
    return letters(QString::fromUtf8("\xd7\x97\xd7\x93\xd7\xa8 \xd7\x99\xd7\xa9\xd7\x99\xd7\x91\xd7\x95\xd7\xaa "
                                     "\xd7\x91\xd7\x90\xd7\x92\xd7\xa3 \xd7\x94\xd7\xa6\xd7\xa4\xd7\x95\xd7\xa0\xd7\x99 "),
                   count);
}

} // namespace LongNames
