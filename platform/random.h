// The program-wide pseudo-random generator.
#pragma once

namespace pc::rnd {

// Uniform 0..n-1 (0 when n <= 0). The first calls take the values forced by
// PC_RANDOM; a forced value not below n stops the run with an error naming the call.
int Random(int n);
void Randomize();  // seeds from the clock

}  // namespace pc::rnd
