#pragma once
// A class and an inline function that both translation units of the fixture take from one header:
// one definition each, seen twice, which is as it should be.
namespace odrfixture {
struct Shared {
    int a = 1;
    int b = 2;
};
inline int sharedSum(const Shared &s) { return s.a + s.b; }
int fromA();
int fromB();
} // namespace odrfixture
