// The other half (see twin_a.cpp): another odrfixture::Twin, of another layout, and another
// odrfixture::twinValue.
#include "shared.h"

#include <vector>

namespace odrfixture {

class Twin {
public:
    explicit Twin(int n) : m_rows(n, n) {}
    int size() const { return int(m_rows.size()); }

private:
    std::vector<int> m_rows;
    double m_weight = 0.5;
};

inline int twinValue() { return 2; }

namespace {
struct Helper {
    double value = 20;
};
} // namespace

// The other overload (see twin_a.cpp).
int scaled(double v) { return int(3 * v); }

int fromB()
{
    Twin t(4);
    return t.size() + twinValue() + int(Helper().value) + sharedSum(Shared()) + scaled(1.0);
}

} // namespace odrfixture
