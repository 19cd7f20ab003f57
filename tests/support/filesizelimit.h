#pragma once

#include <sys/resource.h>

// Lowers the largest file this process may write while it lives, so that
// writes fail as on a full disk; the signal that would end the process is
// ignored meanwhile.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False where the limit cannot be set; the test should skip then.
    bool isActive() const { return m_active; }

private:
    rlimit m_previous{};
    bool m_active = false;
    void (*m_previousHandler)(int) = nullptr;
};
