#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/browser.h"

// The script bridge: bound to the document a browser shows, it calls one of the
// document's global script functions by name with text arguments. Failures are
// told only by a false result and the last error text.
//
// WebKit runs script asynchronously, so a call answers whether the function was
// there and the call was sent; what the function returns is not reported.
class CWebPage {
 public:
  virtual ~CWebPage() = default;

  // Binds the document (the bridge holds its own reference). With none, records
  // "NULL pointer", keeps the document bound before and answers false.
  bool BindDocument(std::shared_ptr<platform::BrowserDocument> document);
  // Calls `name` with the arguments in their order, each as a string. False
  // without a document or its script (recorded as "Cannot GetScript"), or when
  // the page has no such function (nothing recorded).
  bool CallScript(const std::string& name, const std::u16string& first, const std::u16string& second);
  bool CallScript(const std::string& name, const std::vector<std::u16string>& args);
  // The last error becomes "JSCall Error:\n" followed by `text`.
  void RecordError(const std::string& text);

  const std::u16string& LastError() const { return lastError_; }
  bool HasDocument() const { return document_ != nullptr; }

 private:
  std::shared_ptr<platform::BrowserDocument> document_;
  std::u16string lastError_;
};
