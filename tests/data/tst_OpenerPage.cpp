#include "OpenerPage.h"

#include <QFile>

#include <gtest/gtest.h>

using quorvel::data::OpenerPage;

// The copy the program saves is the very file the build made, installs and bundles: byte for byte.
TEST(OpenerPage, EmbedsTheBuiltPageByteForByte)
{
#ifdef QUORVEL_TEST_OPENER_PAGE
    QFile built(QStringLiteral(QUORVEL_TEST_OPENER_PAGE));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << qPrintable(built.errorString());
    const QByteArray expected = built.readAll();
    ASSERT_TRUE(OpenerPage::isAvailable());
    EXPECT_EQ(OpenerPage::bytes(), expected);
    EXPECT_TRUE(expected.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(expected.contains("default-src 'none'"));
#else
    EXPECT_FALSE(OpenerPage::isAvailable());
    EXPECT_TRUE(OpenerPage::bytes().isEmpty());
#endif
    EXPECT_EQ(OpenerPage::fileName(), QStringLiteral("quorvel-open.html"));
}
