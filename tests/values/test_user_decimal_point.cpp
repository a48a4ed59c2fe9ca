// The user's decimal separator as the locale environment gives it. Qt reads the environment
// once per process, so each environment is its own test run; ZELVO_EXPECTED_DECIMAL_POINT
// names the separator that the run's environment should give.

#include "NumberText.h"
#include "QtPrinters.h"

#include <QByteArray>

#include <gtest/gtest.h>

TEST(UserDecimalPoint, FollowsTheLocaleEnvironment)
{
    const QByteArray expected = qgetenv("ZELVO_EXPECTED_DECIMAL_POINT");
    ASSERT_EQ(expected.size(), 1) << "run by ctest with a locale environment";
    EXPECT_EQ(userDecimalPoint(), QChar::fromLatin1(expected[0]));
}
