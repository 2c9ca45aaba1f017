// ZEFT-1: part 1 of the course, started by the launcher; it hands over to ZEFT-2.
#include "engine/part_main.h"
#include "part1/part1_program.h"

int main() { return zeft::engine::part_main<zeft::part1::Part1Program>(); }
