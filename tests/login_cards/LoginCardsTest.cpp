// drimo-worksheet login-cards: its command line, the QR code a camera reads
// back from the printed page, and new codes on a real PostgreSQL server as a
// teacher makes them (skipped without DRIMO_TEST_PG).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fstream>

#include "command/LoginCards.h"
#include "command/QrCode.h"
#include "qt/PrinterPdf.h"
#include "records/server/LoginHash.h"
#include "records/server/ServerFixture.h"

namespace {

using command::CardsRequest;

// Gives back the parsed CardsRequest, or nullopt when the parser returned help or a usage error,
// so each case below can ASSERT on it.
TEST(LoginCards, ReadsItsCommandLine) {
  const auto request = [](std::vector<std::string> args) {
    const auto parsed = command::parseCardsArguments(args);
    const auto* r = std::get_if<CardsRequest>(&parsed);
    return r ? std::optional<CardsRequest>(*r) : std::nullopt;
  };
  // Per the expectations below, --force turns into replaceReadOnly on the -o file and --yes into
  // confirmed.
  const auto one =
      request({"--force", "--class", "3-2", "--pupil", "taro", "-o", "c.pdf", "--yes"});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->className, "3-2");
  EXPECT_EQ(one->pupil, "taro");
  EXPECT_TRUE(one->confirmed);
  ASSERT_TRUE(std::holds_alternative<command::PdfFile>(one->destination));
  EXPECT_EQ(std::get<command::PdfFile>(one->destination).path, "c.pdf");
  EXPECT_TRUE(std::get<command::PdfFile>(one->destination).replaceReadOnly);

  // Without --yes the request is not confirmed, and --printer picks a named queue instead of a
  // file.
  const auto printer = request({"--class", "3-2", "--printer", "cups-pdf", "--paper", "b5"});
  ASSERT_TRUE(printer);
  EXPECT_EQ(std::get<command::PrinterQueue>(printer->destination).name, "cups-pdf");
  EXPECT_EQ(printer->paper, vcl::Paper::B5);
  EXPECT_FALSE(printer->confirmed);

  // Each list here must be a UsageError: no arguments, no class, a class with no value or an empty
  // one, an unknown paper, --printer with no name, --seed, and --printer followed by another
  // option. The streamed size tells the failing cases apart.
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{},
                                                {"--pupil", "taro"},
                                                {"--class"},
                                                {"--class", ""},
                                                {"--class", "3-2", "--paper", "a0"},
                                                {"--class", "3-2", "-o", "x.pdf", "--printer"},
                                                {"--class", "3-2", "--seed", "1"},
                                                {"--class", "3-2", "--printer", "--force"}})
    EXPECT_TRUE(std::holds_alternative<command::UsageError>(command::parseCardsArguments(wrong)))
        << wrong.size();
  // A bare --help yields a HelpRequest and not an error.
  EXPECT_TRUE(
      std::holds_alternative<command::HelpRequest>(command::parseCardsArguments({"--help"})));
}

TEST(LoginCards, TheCodeGoesInTheAddressFragment) {
  // The trailing slash of the base address is kept and the code follows directly as #card=.
  EXPECT_EQ(command::cardAddress("https://drimo.school.example/", "1234-ACDE-FHJK"),
            "https://drimo.school.example/#card=1234-ACDE-FHJK");
  // An existing fragment (#top) is replaced, not appended to, so the address carries one fragment
  // only.
  EXPECT_EQ(command::cardAddress("https://s.example/drimo#top", "1234-ACDE-FHJK"),
            "https://s.example/drimo#card=1234-ACDE-FHJK");
}

// The card as printed to PDF, rendered as a scanner sees paper, and read by
// zbar: the camera gets the address with the code, nothing else.
TEST(LoginCards, TheQrCodeOnThePageReadsBackAsTheAddress) {
  const QString zbar = QStandardPaths::findExecutable("zbarimg");
  const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
  // Both external tools are needed to turn the PDF into pixels and read them, so the test skips
  // instead of failing without them.
  if (zbar.isEmpty() || pdftoppm.isEmpty())
    GTEST_SKIP() << "zbarimg (zbar-tools) and pdftoppm (poppler-utils) read the printed page";
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  // QGuiApplication keeps a reference to argc and to argv, so both live on the stack for as long
  // as the application.
  QGuiApplication application(argc, argv);

  const std::string address =
      command::cardAddress("https://drimo.minami-sho.example/drimo/", "4821-KX3P-9TWA");
  std::string cause;
  // On failure qrModules leaves nullopt and explains why in cause.
  const auto qr = command::qrModules(address, cause);
  ASSERT_TRUE(qr) << cause;
  qtui::PdfBook book(vcl::Paper::A4);
  vcl::TPrinter printer;
  printer.SetBackend(&book);
  worksheet::printLoginCards(printer, {{"たろう", "3-2", "https://drimo.minami-sho.example/drimo/",
                                        "4821-KX3P-9TWA", *qr}});
  // finish is called before document() is read, which closes the book.
  book.finish();

  QTemporaryDir dir;
  const QString pdf = dir.filePath("cards.pdf");
  std::ofstream(pdf.toStdString(), std::ios::binary) << book.document();
  QProcess render;
  // At 150 dpi with -singlefile, pdftoppm writes page.png, the name zbarimg is given below.
  render.start(pdftoppm, {"-r", "150", "-png", "-singlefile", pdf, dir.filePath("page")});
  ASSERT_TRUE(render.waitForFinished(60000));
  ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
  QProcess read;
  // -Sdisable followed by -Sqrcode.enable limits decoding to QR codes, and --raw prints only the
  // decoded text.
  read.start(zbar, {"--raw", "-q", "-Sdisable", "-Sqrcode.enable", dir.filePath("page.png")});
  ASSERT_TRUE(read.waitForFinished(60000));
  // trimmed drops zbarimg's trailing newline, so the only thing decoded must equal the address.
  EXPECT_EQ(read.readAllStandardOutput().trimmed().toStdString(), address);
}

class ServerLoginCards : public records::server::testing::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Servers whose schema lacks the issue_card function skip these tests instead of failing.
    if (count("SELECT count(*) FROM pg_proc WHERE proname = 'issue_card'") == 0)
      GTEST_SKIP() << "this server's schema has no drimo.issue_card";
  }

  // The hash the server keeps for the pupil, as the administrator reads it.
  std::optional<records::server::CodeHash> storedHash(const std::string& pupil, int& card) {
    std::string cause;
    // Only the unrevoked card counts. Salt and hash come back as hex text so they pass through as
    // plain strings.
    const records::server::Result row = db.run(
        "SELECT card, encode(salt, 'hex'), encode(hash, 'hex'), iterations "
        "FROM drimo.login_cards WHERE pupil = $1 AND revoked IS NULL",
        {pupil}, cause);
    // Anything but exactly one live card, including a query error, yields nullopt.
    if (!row.ok() || row.rows() != 1) return std::nullopt;
    const auto bytes = [](const std::string& hex) {
      std::string out;
      // Every two hex digits make one byte, so "0aff" becomes 0x0a, 0xff. A last odd digit is
      // ignored because i + 1 must stay below the size.
      for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
      return out;
    };
    card = static_cast<int>(row.integer(0, 0));
    return records::server::CodeHash{bytes(row.text(0, 1)), bytes(row.text(0, 2)),
                                     static_cast<int>(row.integer(0, 3))};
  }
};

TEST_F(ServerLoginCards, ATeacherMakesNewCodesForOwnClassOnly) {
  const std::string teacher = addTeacher("cards_t", "3-2");
  const std::string taro = addPupil("cards_taro", "3-2");
  const std::string hana = addPupil("cards_hana", "3-2");
  const std::string other = addPupil("cards_jiro", "4-1");
  records::server::Connection as = this->as(teacher);
  std::string cause;

  // An empty pupil asks for the whole class. The expected order puts hana before taro.
  const auto pupils = command::cardPupils(as, "3-2", "", cause);
  ASSERT_TRUE(pupils) << cause;
  EXPECT_EQ(*pupils, (std::vector<std::string>{hana, taro}));
  // The teacher gets nothing for a class that is not theirs.
  EXPECT_FALSE(command::cardPupils(as, "4-1", "", cause));  // not the teacher's class
  // The teacher also gets nothing for a single pupil of another class, even when naming their own
  // class.
  EXPECT_FALSE(command::cardPupils(as, "3-2", other, cause));

  // Each issue runs in its own transaction and is committed, so storedHash reads the result on the
  // same connection.
  const auto issue = [&](const std::vector<std::string>& who) {
    EXPECT_TRUE(as.run("BEGIN", {}, cause).ok());
    auto cards = command::issueCards(as, "3-2", who, "https://s.example/", cause);
    EXPECT_TRUE(as.run("COMMIT", {}, cause).ok()) << cause;
    return cards;
  };
  const auto first = issue(*pupils);
  ASSERT_TRUE(first) << cause;
  ASSERT_EQ(first->size(), 2u);
  // Index 1 is taro's card, following the hana, taro order given to issue.
  const auto code = records::server::parseCode((*first)[1].code);
  ASSERT_TRUE(code);
  int card = 0;
  auto stored = storedHash(taro, card);
  ASSERT_TRUE(stored);
  // The card number printed in the code is the stored row's, and its secret verifies against the
  // stored salt, hash and iterations.
  EXPECT_EQ(card, code->card);
  EXPECT_TRUE(records::server::secretMatches(code->secret, *stored));

  // Printed again: the same card number, a new secret; the old one is gone.
  const auto again = issue({taro});
  ASSERT_TRUE(again) << cause;
  const auto newCode = records::server::parseCode((*again)[0].code);
  ASSERT_TRUE(newCode);
  // Reissuing keeps the card number but replaces the secret, so only the new one still matches.
  EXPECT_EQ(newCode->card, code->card);
  stored = storedHash(taro, card);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(records::server::secretMatches(newCode->secret, *stored));
  EXPECT_FALSE(records::server::secretMatches(code->secret, *stored));

  // Another class's pupil: refused by the server, nothing stored.
  ASSERT_TRUE(as.run("BEGIN", {}, cause).ok());
  EXPECT_FALSE(command::issueCards(as, "3-2", {other}, "https://s.example/", cause));
  // The refused issue is rolled back so that the count below sees no row for that pupil.
  as.run("ROLLBACK", {}, cause);
  EXPECT_EQ(count("SELECT count(*) FROM drimo.login_cards WHERE pupil = '" + other + "'"), 0);
}

}  // namespace
