#pragma once

// Runs the benchmarks named on the command line as the library's own main() does, and returns the
// exit status. In CSV the library writes its header with the first benchmark's counters and stops
// at a later benchmark with a counter of its own; here every row is written at the end under one
// header that names the counters of all of them (a row leaves the others empty), on the console
// (--benchmark_format=csv) and in the output file (--benchmark_out=FILE --benchmark_out_format=csv).
int RunBenchmarks(int argc, char** argv);
