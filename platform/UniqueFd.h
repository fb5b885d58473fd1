/*
 * Owns one descriptor, with -1 meaning none. A move hands it over and leaves the source at -1,
 * while Reset and destruction close any descriptor still held.
 */
#pragma once
// A file descriptor that is closed when its holder goes out of scope.

#include <unistd.h>

class CUniqueFd
{
public:
    explicit CUniqueFd(int fd = -1) : m_fd(fd) {}
    ~CUniqueFd() { Close(); }
    CUniqueFd(const CUniqueFd&) = delete;
    CUniqueFd& operator=(const CUniqueFd&) = delete;
    CUniqueFd(CUniqueFd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    CUniqueFd& operator=(CUniqueFd&& other) noexcept
    {
        // A self-move is skipped, since Reset would otherwise close the descriptor it is about to
        // keep.
        if (this != &other)
            Reset(other.m_fd), other.m_fd = -1;
        return *this;
    }

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};
