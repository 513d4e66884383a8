// Included before every test file of the browser build: without child processes GoogleTest has no death
// tests, so a test that needs one skips there, saying why, instead of failing to compile.
#pragma once

#include <gtest/gtest.h>

#if !GTEST_HAS_DEATH_TEST
#define CINEMA_NO_CHILD_PROCESS GTEST_SKIP() << "needs a child process, which the browser build cannot start"
#define EXPECT_EXIT(statement, predicate, regex) CINEMA_NO_CHILD_PROCESS
#define ASSERT_EXIT(statement, predicate, regex) CINEMA_NO_CHILD_PROCESS
#define EXPECT_DEATH(statement, regex) CINEMA_NO_CHILD_PROCESS
#define ASSERT_DEATH(statement, regex) CINEMA_NO_CHILD_PROCESS
#endif
