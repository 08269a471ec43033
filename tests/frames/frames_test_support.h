#pragma once
// Small file helpers for the picture tests (their main() holds the
// QGuiApplication).

#include "support/test_files.h"
