#pragma once

#include "common/FileCalls.h"

namespace tavo::testing {

// The machine's calls, with the syncs that reach the disk (of files and of folders) counted.
class CountedSyncs : public FileCalls {
public:
    long syncs = 0;
    bool SyncData(int descriptor) override {
        ++syncs;
        return FileCalls::SyncData(descriptor);
    }
    bool Sync(int descriptor) override {
        ++syncs;
        return FileCalls::Sync(descriptor);
    }
};

}  // namespace tavo::testing
