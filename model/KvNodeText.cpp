#include "model/KvNodeText.h"

#include <cstring>

CKvNodeText& CKvNodeText::operator=(const CKvNodeText& other)
{
    if (this != &other)
        Assign(other.GetText());
    return *this;
}

CKvNodeText& CKvNodeText::Assign(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length == 0)
    {
        m_text.reset();
        return *this;
    }
    std::unique_ptr<char[]> copy(new char[length + 1]);
    std::memcpy(copy.get(), text, length + 1);
    m_text = std::move(copy);
    return *this;
}
