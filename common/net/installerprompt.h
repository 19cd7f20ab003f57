#pragma once

// What the installer step asks of the user and tells them; each program asks
// in its own words and boxes.
class InstallerPrompt
{
public:
    virtual ~InstallerPrompt() = default;
    // Whether the user wants the newer version downloaded now.
    virtual bool askToDownload() = 0;
    // The downloaded installer failed the verification and was deleted.
    virtual void tellNotVerified() = 0;
};
