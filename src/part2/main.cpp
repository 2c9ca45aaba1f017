// ZEFT-2: part 2 of the course, started by ZEFT-1; it hands back to the launcher ZEFT.
#include "engine/part_main.h"
#include "part2/part2_program.h"

int main() { return zeft::engine::part_main<zeft::part2::Part2Program>(); }
