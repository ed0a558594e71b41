// placeholder until the puzzle benchmarks land
