// The precompiled header of the test suites is built with this unit; it holds nothing of its own.
