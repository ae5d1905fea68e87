// A well-formed shared library that is not a resource library: it lacks the table.
extern "C" __attribute__((visibility("default"))) const int tavio_unrelated_value = 7;
