// Working out the items' foreign openings that no year stored, from the account's own opening.

#include <gtest/gtest.h>

#include <QStringList>

#include "periodend/ItemCurrency.h"

namespace {

QString CurrencyText(const std::optional<double>& currency) {
  return currency ? QString::number(*currency, 'f', 2) : QStringLiteral("?");
}

TEST(ItemCurrencyInfer, OnlyWhatTheOpeningTellsWithoutGuessing) {
  using ItemCurrency::Opening;
  const auto item = [](const char* id, double base, std::optional<double> currency = std::nullopt) {
    return Opening{1, QString::fromLatin1(id), base, currency};
  };
  const struct {
    const char* name;
    double accountCurrency;
    double accountBase;
    std::vector<Opening> items;
    QStringList expected;
  } cases[] = {
      {"no base, no dollars", 0, 0, {item("A", 0)}, {"0.00"}},
      {"one party holds the account", 2000, 14200, {item("A", 14200), item("B", 0)}, {"2000.00", "0.00"}},
      {"the last unknown party holds what the others leave",
       2000, 14300, {item("A", 3600, 500), item("B", 10700)}, {"500.00", "1500.00"}},
      {"several at one rate", 2000, 14200, {item("A", 3550), item("B", 10650)}, {"500.00", "1500.00"}},
      {"a credit balance among them at the same rate",
       100, 715, {item("A", 715), item("B", -2145), item("C", 2145)}, {"100.00", "-300.00", "300.00"}},
      // 500 at 7.00 and 1,500 at 7.12: no rate gives both back.
      {"several at two rates", 2000, 14180, {item("A", 3500), item("B", 10680)}, {"?", "?"}},
      {"the parties do not hold the whole account", 2000, 14300, {item("A", 3550), item("B", 10650)}, {"?", "?"}},
      {"a base balance without dollars to share", 0, 100, {item("A", 50), item("B", 50)}, {"?", "?"}},
      {"what was stored stays", 2000, 14200, {item("A", 3550, 499), item("B", 10650, 1501)}, {"499.00", "1501.00"}},
  };
  for (const auto& c : cases) {
    std::vector<Opening> items = c.items;
    ItemCurrency::Infer(c.accountCurrency, c.accountBase, items);
    QStringList actual;
    for (const Opening& opening : items) actual << CurrencyText(opening.currency);
    EXPECT_EQ(actual.join(QLatin1Char(' ')).toStdString(), c.expected.join(QLatin1Char(' ')).toStdString()) << c.name;
  }
}

}  // namespace
