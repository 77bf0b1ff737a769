// The login cards' command without its printing: its arguments, the server
// of the settings files, the pupils and their new codes.
#include "command/LoginCards.h"

#include "command/QrCode.h"
#include "records/server/CardIssue.h"
#include "records/server/Settings.h"

namespace command {

// Each failure leaves cause set and returns an empty connection. The checks run in order: no
// settings file, a settings fault, no web address, bad connection parameters, then the open
// itself.
records::server::Connection openCardsServer(std::string& webAddress, std::string& cause) {
  const records::server::LoadedSettings loaded =
      records::server::loadSettings(records::server::settingsPaths());
  if (!loaded.configured) {
    cause = "学校のサーバーの設定（records.conf）がありません";
    return {};
  }
  if (!loaded.settings) {
    cause = loaded.fault;
    return {};
  }
  webAddress = loaded.settings->webAddress;
  if (webAddress.empty()) {
    cause = "records.conf に web_address（子どもたちが開く学校のアドレス）がありません";
    return {};
  }
  const auto parameters = records::server::connectionParameters(*loaded.settings, cause);
  return parameters ? records::server::Connection::open(*parameters, cause)
                    : records::server::Connection();
}

// For example, class "3-2" with no pupil gives "ログインカード_3-2.pdf". Only "/" and control bytes are
// replaced, so multibyte characters pass through unchanged.
std::string defaultCardsPdf(const CardsRequest& request) {
  std::string name = "ログインカード_" + request.className;
  if (!request.pupil.empty()) name += "_" + request.pupil;
  // A name from the server is one file name in the current folder.
  for (char& c : name)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20) c = '_';
  return name + ".pdf";
}

std::variant<CardsRequest, HelpRequest, UsageError> parseCardsArguments(
    const std::vector<std::string>& args) {
  CardsRequest request;
  bool toFile = false, toPrinter = false, force = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Consumes the next argument as the option's value and reports a missing or empty one as a
    // usage error.
    const auto value = [&](std::string& into) {
      if (i + 1 >= args.size() || args[i + 1].empty())
        return std::optional<UsageError>(UsageError{name + " のあとに値がありません"});
      into = args[++i];
      return std::optional<UsageError>();
    };
    std::optional<UsageError> wrong;
    // Help returns at once, but only when it comes before any option that is already refused.
    if (name == "--help" || name == "-h") return HelpRequest{};
    if (name == "--class") {
      wrong = value(request.className);
    } else if (name == "--pupil") {
      wrong = value(request.pupil);
    } else if (name == "--yes") {
      request.confirmed = true;
    } else if (name == "-o" || name == "--output") {
      PdfFile pdf;
      wrong = value(pdf.path);
      request.destination = pdf;
      toFile = true;
    } else if (name == "--force") {
      force = true;
    } else if (name == "--printer") {
      PrinterQueue queue;
      // The queue name is optional: the next argument is taken only if it does not start with "-",
      // so "--printer -o x" still reads -o as an option.
      if (i + 1 < args.size() && args[i + 1].rfind("-", 0) != 0) queue.name = args[++i];
      request.destination = queue;
      toPrinter = true;
    } else if (name == "--paper") {
      std::string word;
      wrong = value(word);
      if (!wrong) {
        const auto paper = vcl::paperNamed(word);
        // An unknown paper name is refused at once, listing the names accepted.
        if (!paper) return UsageError{"--paper に " + word + " は使えません（a4, b5, b4, letter）"};
        request.paper = *paper;
      }
    } else {
      return UsageError{"login-cards に " + name + " というオプションはありません"};
    }
    if (wrong) return *wrong;
  }
  // These checks come after the loop, so they hold whatever order the options were given in.
  if (request.className.empty()) return UsageError{"login-cards には --class CLASS が要ります"};
  if (toFile && toPrinter) return UsageError{"-o と --printer はいっしょに使えません"};
  if (force && toPrinter)
    return UsageError{"--force は PDF ファイルのためのもので、--printer には使えません"};
  // --force only marks the PDF destination as allowed to replace a read-only file.
  if (force) std::get<PdfFile>(request.destination).replaceReadOnly = true;
  return request;
}

std::string cardsHelpText() {
  return "使い方: drimo-worksheet login-cards --class CLASS [--pupil NAME] [--yes]\n"
         "                       [--paper PAPER] [-o FILE.pdf|- [--force] | --printer [NAME]]\n\n"
         "クラスの子どもたちのログインカードを、新しいコードで印刷します（A4 に８枚）。\n"
         "新しいカードを作ると、その子の今までのカードは使えなくなります。\n\n"
         "  --class CLASS        学校のサーバーのクラス（たとえば 3-2）\n"
         "  --pupil NAME         その子のカードだけ\n"
         "  --yes                今までのカードが使えなくなることを、たずねずに進めます\n"
         "  -o, --output FILE    PDF ファイル（ふつうは ログインカード_CLASS.pdf）\n"
         "  --printer [NAME]     ふだんのプリンタか、NAME のプリンタに印刷\n";
}

std::string cardAddress(const std::string& webAddress, const std::string& code) {
  // Everything from the first '#' is dropped before the card fragment is added. For example,
  // "host/app#x" with code "AB" becomes "host/app#card=AB"; with no '#', the whole address is
  // kept.
  return webAddress.substr(0, webAddress.find('#')) + "#card=" + code;
}

std::optional<std::vector<std::string>> cardPupils(records::server::Connection& server,
                                                   const std::string& className,
                                                   const std::string& pupil, std::string& cause) {
  // The class and pupil go in as query parameters. A whole class comes back ordered by role.
  const records::server::Result rows =
      pupil.empty() ? server.run("SELECT role FROM drimo.pupils WHERE class = $1 ORDER BY role",
                                 {className}, cause)
                    : server.run("SELECT role FROM drimo.pupils WHERE class = $1 AND role = $2",
                                 {className, pupil}, cause);
  if (!rows.ok()) {
    // A cause already set by run is kept; otherwise the result's own message is used.
    if (cause.empty()) cause = rows.message();
    return std::nullopt;
  }
  std::vector<std::string> pupils;
  for (int r = 0; r < rows.rows(); ++r) pupils.push_back(rows.text(r, 0));
  // No rows is a failure too, with a message for either a whole class or a single pupil.
  if (pupils.empty()) {
    cause = pupil.empty() ? className + " に子どもがいません（または、見られないクラスです）"
                          : className + " に " + pupil + " という子はいません";
    return std::nullopt;
  }
  return pupils;
}

std::optional<std::vector<worksheet::LoginCard>> issueCards(records::server::Connection& server,
                                                            const std::string& className,
                                                            const std::vector<std::string>& pupils,
                                                            const std::string& webAddress,
                                                            std::string& cause) {
  std::vector<worksheet::LoginCard> cards;
  // Issuing stops at the first failure, and the pupils before it have already been through
  // issueCard.
  for (const std::string& pupil : pupils) {
    // The server keeps the pupil's card number; the secret is new.
    const auto code = records::server::issueCard(server, pupil, cause);
    if (!code) {
      cause = pupil + " のカードを作れません: " + cause;
      return std::nullopt;
    }
    worksheet::LoginCard card{pupil, className, webAddress, records::server::formatCode(*code), {}};
    // The QR code encodes the same formatted code printed on the card. If it fails, cause is left
    // as qrModules set it.
    const auto qr = qrModules(cardAddress(webAddress, card.code), cause);
    if (!qr) return std::nullopt;
    card.qr = *qr;
    cards.push_back(std::move(card));
  }
  return cards;
}

std::string reprintWarning(const std::string& className, const std::string& pupil,
                           std::size_t cards) {
  // The count is named only for a whole class. For example, "3-2" with 28 cards gives "3-2
  // の子どもたち（28人）".
  const std::string whose = pupil.empty()
                                ? className + " の子どもたち（" + std::to_string(cards) + "人）"
                                : className + " の " + pupil + " さん";
  return whose + "のカードを新しいコードで作ります。今までのカードは使えなくなります。";
}

}  // namespace command
