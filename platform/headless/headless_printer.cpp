/*
 * Simulates printing from a queue of scripted answers. Each Print call takes the next answer, or
 * Cancel when none is queued, and records the request with its outcome. For a Print answer, the
 * caller draws on a page of the scripted size, and each picture it stretches is appended to that
 * request's list.
 */
#include "platform/headless/headless_printer.h"

namespace platform::headless {

namespace {

class RecordedPage : public PrintPage {
 public:
  // Holds a reference into the request's picture list, so the page must not outlive the request.
  // It lives only within the Print case.
  RecordedPage(Size size, std::vector<HeadlessPrinter::DrawnPicture>& pictures) : size_(size), pictures_(pictures) {}
  Size PrintableSize() const override { return size_; }
  void StretchPicture(Rect to, const Bitmap& picture, Rect from) override { pictures_.push_back({to, from, picture}); }

 private:
  Size size_;
  std::vector<HeadlessPrinter::DrawnPicture>& pictures_;
};

}  // namespace

PrintResult HeadlessPrinter::Print(const std::string& jobName, const DrawPrintPage& drawPage) {
  Answer answer;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  // The page size is recorded even for answers that print nothing.
  Request request{jobName, answer.page, PrintResult::Cancelled, {}};
  switch (answer.kind) {
    case Answer::Kind::Cancel: request.result = PrintResult::Cancelled; break;
    case Answer::Kind::NoPrinter: request.result = PrintResult::NoPrinter; break;
    case Answer::Kind::JobFails: request.result = PrintResult::Failed; break;
    case Answer::Kind::Print: {
      RecordedPage page(answer.page, request.pictures);
      // A request without a drawing function still counts as printed, with no pictures.
      if (drawPage) drawPage(page);
      request.result = PrintResult::Printed;
      break;
    }
  }
  requests_.push_back(std::move(request));
  // Reads the result from the stored request, because the local one has been moved from.
  return requests_.back().result;
}

}  // namespace platform::headless
