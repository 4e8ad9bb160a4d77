#pragma once

// A list with each run of equal neighbours kept once. A tile resends a command
// whose answer is late, which a loaded machine makes happen at any period;
// where a test checks what was sent and in which order, a resend is not news.
template<typename List>
List collapsedRepeats(const List &list)
{
    List result;
    for (const auto &item : list) {
        if (result.isEmpty() || !(result.last() == item))
            result << item;
    }
    return result;
}
