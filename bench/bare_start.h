#pragma once

// The bare engine's start on the client library alone: the two databases attached as the program attaches
// them (SYSDBA, UTF8, the embedded engine) and one row of M_2W read. The destructor detaches.
class BareStart {
  public:
    BareStart() = default;
    BareStart(const BareStart&) = delete;
    BareStart& operator=(const BareStart&) = delete;
    ~BareStart();

    // False, with the engine's text on the standard error, when a step failed.
    bool attachAndRead(const char* localPath, const char* sharedPath);

  private:
    unsigned int local_ = 0, shared_ = 0, transaction_ = 0;
};

// "ready" on the standard output, at once.
void sayReady();
