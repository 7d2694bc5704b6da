#pragma once

#include <QString>

struct BackupRequest {
    QString source; // the register
    QString target; // a file, or an existing folder for a dated file name
    bool replace = false;
};

// error is empty on success; otherwise one sentence naming the file concerned. Nothing is left
// under the target's name unless the copy passed its checks.
struct BackupOutcome {
    QString error;
    QString source; // absolute, native separators
    QString target; // absolute, native separators
    qint64 letters = 0;
};

BackupOutcome BackupRegister(const BackupRequest &request);
