// An environment variable set (or unset: nullopt) while the object lives, put back as it was after.
#pragma once

#include "rtl/Types.h"

#include <cstdlib>
#include <optional>

class TEnvSetting {
public:
    TEnvSetting(const char* name, std::optional<String> value) : FName(name) {
        if (const char* previous = std::getenv(name)) FPrevious = String(previous);
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~TEnvSetting() {
        if (FPrevious)
            setenv(FName, FPrevious->c_str(), 1);
        else
            unsetenv(FName);
    }
    TEnvSetting(const TEnvSetting&) = delete;
    TEnvSetting& operator=(const TEnvSetting&) = delete;

private:
    const char* FName;
    std::optional<String> FPrevious;
};
