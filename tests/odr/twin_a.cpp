// One half of two translation units that each define their own odrfixture::Twin (a small hash, as
// the class that once shared its name with the grid's person index) and odrfixture::twinValue.
// They link without a word; the check must name both.
#include "shared.h"

#include <map>
#include <string>

namespace odrfixture {

class Twin {
public:
    explicit Twin(int n) { m_rows[std::to_string(n)] = n; }
    int rowOf(const std::string &key) const { return m_rows.count(key) ? m_rows.at(key) : -1; }

private:
    std::map<std::string, int> m_rows;
};

inline int twinValue() { return 1; }

namespace {
// Same name in both halves, but internal to each: not a duplicate.
struct Helper {
    int value = 10;
};
} // namespace

// An overload of a function that twin_b.cpp defines for another parameter type: two functions, each
// defined once, not a duplicate.
int scaled(int v) { return 2 * v; }

int fromA()
{
    Twin t(3);
    return t.rowOf("3") + twinValue() + Helper().value + sharedSum(Shared()) + scaled(1);
}

} // namespace odrfixture
