/*
 * Calls into both translation units, which links them together, and exits 0 when the sum is
 * positive.
 */
#include "shared.h"

int main() { return odrfixture::fromA() + odrfixture::fromB() > 0 ? 0 : 1; }
