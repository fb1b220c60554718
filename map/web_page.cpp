/*
 * Binds the script bridge to a browser document and forwards named calls to it, recording why a
 * call could not be made. The two-text form packs its texts into a vector; the vector form checks
 * the document, its script and the function, then converts each argument to UTF-8 for the call.
 */
#include "map/web_page.h"

#include "platform/text_encoding.h"

bool CWebPage::BindDocument(std::shared_ptr<platform::BrowserDocument> document) {
  if (!document) {
    RecordError("NULL pointer");
    return false;
  }
  // The browser's documents are HTML documents by type: there is nothing to ask of them.
  document_ = std::move(document);
  return true;
}

bool CWebPage::CallScript(const std::string& name, const std::u16string& first, const std::u16string& second) {
  return CallScript(name, std::vector<std::u16string>{first, second});
}

bool CWebPage::CallScript(const std::string& name, const std::vector<std::u16string>& args) {
  // RecordError replaces the text each time, so after these two lines LastError reads "JSCall
  // Error:\nCannot GetScript".
  if (!document_) {
    RecordError("NULL pointer");
    RecordError("Cannot GetScript");
    return false;
  }
  if (!document_->HasScript()) {
    RecordError("Cannot GetScript");
    return false;
  }
  // A page still loading answers false here too, so the caller may simply try again later.
  if (!document_->HasFunction(name)) return false;
  std::vector<std::string> texts;
  texts.reserve(args.size());
  for (const std::u16string& arg : args) texts.push_back(platform::ToUtf8(arg));
  return document_->CallFunction(name, texts);
}

void CWebPage::RecordError(const std::string& text) { lastError_ = u"JSCall Error:\n" + platform::ToUtf16(text); }
