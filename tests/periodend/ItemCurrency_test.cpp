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
      {"one party alone holds the account", 2000, 14200, {item("A", 14200)}, {"2000.00"}},
      {"one party alone, at nothing", 0, 0, {item("A", 0)}, {"0.00"}},
      {"the last unknown party holds what the others leave",
       2000, 14300, {item("A", 3600, 500), item("B", 10700)}, {"500.00", "1500.00"}},
      {"what was stored stays", 2000, 14200, {item("A", 3550, 499), item("B", 10650, 1501)}, {"499.00", "1501.00"}},
      // 1,000 at 6.86 and 1,000 at 7.14: both bases divide by 7.00 as well, which would make them
      // 980 and 1,020.
      {"bases that happen to fit one rate", 2000, 14000, {item("A", 6860), item("B", 7140)}, {"?", "?"}},
      // A holds 13.89 at a base of nothing (1,000 invoiced at 7.10, 7,100 received at 7.20).
      {"dollars at a base of nothing", 513.89, 3550, {item("A", 0), item("B", 3550)}, {"?", "?"}},
      {"several at one rate", 2000, 14200, {item("A", 3550), item("B", 10650)}, {"?", "?"}},
      {"the parties do not hold the whole account", 2000, 14300, {item("A", 14200)}, {"?"}},
      {"a base balance without dollars to share", 0, 100, {item("A", 50), item("B", 50)}, {"?", "?"}},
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
