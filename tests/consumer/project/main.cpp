// Uses a piece of the program's code to show that linking vh_all is enough.
#include "common/VhcString.h"

#include <cstdio>

int main()
{
    CVhcString text("consumer");
    text.Append(" links vh_all");
    std::puts(text.GetText());
    return text.Contains("vh_all", 0) ? 0 : 1;
}
