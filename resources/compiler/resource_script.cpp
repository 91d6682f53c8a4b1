/*
 * Reads the script line by line into a ResourceScript. Each line is cut into tokens and goes to
 * the top-level handler or, while dialog_ holds a value, to the dialog handler. A dialog joins the
 * result only when its "end" line passes the checks. Names are matched with resources after the
 * last line, so a name may stand before the resource it refers to. The first fault throws, with
 * line_ as its place.
 */
#include "resource_script.h"

#include "script_tokens.h"
#include "source_error.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr long long WORD_LOWEST = -32768;  // 16-bit fields take signed or unsigned values
constexpr long long WORD_HIGHEST = 0xFFFF;

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Expects a name already put through Upper, hence no lower-case range. It also keeps quotes and
// backslashes out of names, which ResourceSource puts into C++ string literals without escaping.
bool IsIdentifier(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

class ScriptReader {
 public:
  explicit ScriptReader(std::filesystem::path file) : file_(std::move(file)) {}

  ResourceScript Read() {
    std::ifstream in(file_);
    if (!in) throw SourceError(file_, 0, "cannot be read");
    for (std::string text; std::getline(in, text);) {
      ++line_;
      std::optional<std::vector<Token>> tokens = Tokenize(text);
      if (!tokens) Fail("a quoted string is not closed");
      // The line handlers read tokens[0] without a test and rely on this skip for blank lines.
      if (tokens->empty()) continue;
      if (dialog_) DialogLine(*tokens);
      else TopLevelLine(*tokens);
    }
    if (dialog_) Fail("the last dialog has no \"end\"");
    CheckNames();
    // Moves the result out of the reader, so Read is good for one call.
    return std::move(script_);
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw SourceError(file_, line_, message); }

  void ExpectCount(const std::vector<Token>& tokens, std::size_t count, const char* usage) const {
    if (tokens.size() != count) Fail(std::string("expected: ") + usage);
  }

  // Takes both ways of writing a 16-bit value: -1 and 65535 both give 0xFFFF, while 65536 fails.
  WORD Word(const Token& token) const {
    std::optional<long long> value = ParseNumber(token, WORD_LOWEST, WORD_HIGHEST);
    if (!value) Fail("not a 16-bit number: " + token.text);
    return static_cast<WORD>(*value);
  }

  // Positions and sizes in dialog units are signed.
  SHORT Short(const Token& token) const {
    // Narrower than Word: 40000 fails here, where the cast would otherwise turn it into -25536.
    std::optional<long long> value = ParseNumber(token, -32768, 32767);
    if (!value) Fail("not a signed 16-bit number: " + token.text);
    return static_cast<SHORT>(*value);
  }

  DWORD Dword(const Token& token) const {
    std::optional<long long> value = ParseNumber(token, 0, 0xFFFFFFFF);
    if (!value) Fail("not a 32-bit number: " + token.text);
    return static_cast<DWORD>(*value);
  }

  std::string Quoted(const Token& token) const {
    if (!token.quoted) Fail("expected a quoted string: " + token.text);
    return token.text;
  }

  // "text" or @number.
  NameOrOrdinal Text(const Token& token) const {
    // Tested before the @ form, so a quoted "@5" stays text.
    if (token.quoted) return NameOrOrdinal{false, 0, token.text};
    if (token.text.size() < 2 || token.text.front() != '@') Fail("expected \"text\" or @number: " + token.text);
    // The part after the @ is read as an unquoted number: @601 gives ordinal 601.
    return NameOrOrdinal{true, Word(Token{token.text.substr(1), false}), ""};
  }

  // ---- Top level ------------------------------------------------------------

  void TopLevelLine(const std::vector<Token>& tokens) {
    const std::string& keyword = tokens[0].text;
    if (keyword == "dialog") OpenDialog(tokens);
    else if (keyword == "icon") AddImage(script_.icons, tokens);
    else if (keyword == "bitmap") AddImage(script_.bitmaps, tokens);
    else if (keyword == "name") AddName(tokens);
    else Fail("unknown keyword: " + keyword);
  }

  void OpenDialog(const std::vector<Token>& tokens) {
    ExpectCount(tokens, 2, "dialog NUMBER");
    WORD id = Word(tokens[1]);
    if (HasId(script_.dialogs, id)) Fail("dialog " + std::to_string(id) + " is defined twice");
    // From here on lines go to DialogLine, until CloseDialog empties dialog_. The id is kept, and
    // the template starts from its defaults.
    dialog_ = DialogResource{id, {}};
    fieldsSeen_.clear();
  }

  // Serves icons and bitmaps alike. Ids need to be unique only within the list passed in, so icon
  // 601 and bitmap 601 can stand side by side.
  void AddImage(std::vector<ImageResource>& images, const std::vector<Token>& tokens) {
    if (tokens.size() != 3 && !(tokens.size() == 5 && tokens[3].text == "export"))
      Fail("expected: " + tokens[0].text + " NUMBER \"grid\" [export \"file\"]");
    // An absolute grid path replaces the script's folder, as the path operator / does.
    ImageResource image{Word(tokens[1]), file_.parent_path() / Quoted(tokens[2]), ""};
    if (tokens.size() == 5) image.exportFile = Quoted(tokens[4]);
    if (HasId(images, image.id)) Fail(tokens[0].text + " " + std::to_string(image.id) + " is defined twice");
    images.push_back(std::move(image));
  }

  void AddName(const std::vector<Token>& tokens) {
    ExpectCount(tokens, 4, "name NAME dialog|icon|bitmap NUMBER");
    // Capitals are applied before the comparison, so Main and MAIN clash if they name the same
    // kind; a dialog and an icon may share a name.
    ResourceNameEntry entry{Upper(tokens[1].text), KindOf(tokens[2]), Word(tokens[3])};
    if (!IsIdentifier(entry.name)) Fail("a name is letters, digits and _: " + tokens[1].text);
    bool taken = std::any_of(script_.names.begin(), script_.names.end(), [&](const ResourceNameEntry& e) {
      return e.name == entry.name && e.kind == entry.kind;
    });
    if (taken) Fail("the name " + entry.name + " is given twice");
    script_.names.push_back(std::move(entry));
    // Must grow together with script_.names: CheckNames uses one index for both.
    nameLines_.push_back(line_);
  }

  ResourceKind KindOf(const Token& token) const {
    if (token.text == "dialog") return ResourceKind::Dialog;
    if (token.text == "icon") return ResourceKind::Icon;
    if (token.text == "bitmap") return ResourceKind::Bitmap;
    Fail("not a resource kind: " + token.text);
  }

  template <typename Resource>
  static bool HasId(const std::vector<Resource>& resources, WORD id) {
    return std::any_of(resources.begin(), resources.end(), [id](const Resource& r) { return r.id == id; });
  }

  // Runs when all resources are known. It sets line_ back to where each name was given, so that
  // Fail reports that line and not the end of the script.
  void CheckNames() {
    for (std::size_t i = 0; i < script_.names.size(); ++i) {
      const ResourceNameEntry& entry = script_.names[i];
      line_ = nameLines_[i];
      bool found = entry.kind == ResourceKind::Dialog  ? HasId(script_.dialogs, entry.id)
                   : entry.kind == ResourceKind::Icon ? HasId(script_.icons, entry.id)
                                                      : HasId(script_.bitmaps, entry.id);
      if (!found) Fail("the name " + entry.name + " refers to a resource that the script does not define");
    }
  }

  // ---- Inside a dialog ------------------------------------------------------

  void DialogLine(const std::vector<Token>& tokens) {
    const std::string& keyword = tokens[0].text;
    DialogTemplate& dialog = dialog_->dialog;
    if (keyword == "end") return CloseDialog(tokens);
    if (keyword == "control") return dialog.items.push_back(Control(tokens));
    // "end" and "control" have returned by now, so any other word counts as a header field, even
    // an unknown one. Header fields have to come before the first control.
    if (!dialog.items.empty()) Fail("the header field " + keyword + " follows a control");
    // insert reports false for a keyword already present. The set also tells CloseDialog whether a
    // font line was given.
    if (!fieldsSeen_.insert(keyword).second) Fail("the header field " + keyword + " is given twice");
    if (keyword == "style") {
      ExpectCount(tokens, 2, "style STYLE");
      dialog.style = Dword(tokens[1]);
    } else if (keyword == "box") {
      ExpectCount(tokens, 5, "box X Y CX CY");
      dialog.x = Short(tokens[1]);
      dialog.y = Short(tokens[2]);
      dialog.cx = Short(tokens[3]);
      dialog.cy = Short(tokens[4]);
    } else if (keyword == "menu") {
      ExpectCount(tokens, 2, "menu none|\"name\"|@number");
      // Only the bare word none leaves the menu at its default; a quoted "none" is a menu of that
      // name.
      if (!(tokens[1].text == "none" && !tokens[1].quoted)) dialog.menu = Text(tokens[1]);
    } else if (keyword == "class") {
      ExpectCount(tokens, 2, "class \"name\"");
      dialog.className = Quoted(tokens[1]);
    } else if (keyword == "caption") {
      ExpectCount(tokens, 2, "caption \"text\"");
      dialog.caption = Quoted(tokens[1]);
    } else if (keyword == "font") {
      ExpectCount(tokens, 3, "font POINTS \"face\"");
      dialog.pointSize = Word(tokens[1]);
      dialog.faceName = Quoted(tokens[2]);
    } else {
      Fail("unknown dialog field: " + keyword);
    }
  }

  DialogItemTemplate Control(const std::vector<Token>& tokens) const {
    ExpectCount(tokens, 9, "control CLASS ID \"text\"|@number X Y CX CY STYLE");
    DialogItemTemplate item;
    // The quoted flag is dropped here, so BUTTON with and without quotes gives the same item.
    item.className = tokens[1].text;
    item.id = Word(tokens[2]);
    item.text = Text(tokens[3]);
    item.x = Short(tokens[4]);
    item.y = Short(tokens[5]);
    item.cx = Short(tokens[6]);
    item.cy = Short(tokens[7]);
    item.style = Dword(tokens[8]);
    return item;
  }

  void CloseDialog(const std::vector<Token>& tokens) {
    ExpectCount(tokens, 1, "end");
    // DS_SETFONT is 0x40, so style 0x80CA0040 needs a font line and 0x80CA0000 must not have one.
    bool setsFont = (dialog_->dialog.style & DS_SETFONT) != 0;
    if (setsFont != (fieldsSeen_.count("font") == 1))
      Fail("a dialog has a font line exactly when its style holds DS_SETFONT");
    // A trial run whose bytes are thrown away: an empty result means failure, and here it can
    // still be reported with a script line. Compile writes the template again later without
    // testing for that.
    if (WriteDialogTemplate(dialog_->dialog).empty()) Fail("the dialog does not fit the binary template form");
    script_.dialogs.push_back(std::move(*dialog_));
    // Moving the dialog out does not empty the optional; without the reset the next line would
    // still go to DialogLine.
    dialog_.reset();
  }

  std::filesystem::path file_;
  int line_ = 0;
  ResourceScript script_;
  std::optional<DialogResource> dialog_;  // the dialog being read
  std::set<std::string> fieldsSeen_;
  std::vector<int> nameLines_;  // where each name was given
};

}  // namespace

ResourceScript ReadResourceScript(const std::filesystem::path& file) { return ScriptReader(file).Read(); }
