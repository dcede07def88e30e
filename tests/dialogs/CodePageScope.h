#pragma once

#include "platform/CodePage.h"

#include <gtest/gtest.h>

// Runs a test body in one code page and goes back to the default one whatever happens.
struct CodePage {
    explicit CodePage(const char* name) { EXPECT_TRUE(SetAnsiCodePage(name)); }
    ~CodePage() { SetAnsiCodePage("WINDOWS-1252"); }
};
