# cmake-format's settings for this project's CMake files (`make format`,
# `make format-check`).
with section("parse"):
    additional_commands = {
        "mkc_add_test": {
            "pargs": 1,
            "flags": ["GUI", "WIDGETS"],
            "kwargs": {"SOURCES": "*", "LIBS": "*"},
        },
    }

with section("format"):
    line_width = 100
    tab_size = 2
    dangle_parens = False
    max_pargs_hwrap = 8
    max_subgroups_hwrap = 3

with section("markup"):
    # Comments are written as prose; leave their lines as they are.
    enable_markup = False
