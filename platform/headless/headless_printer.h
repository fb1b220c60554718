#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/printing.h"

namespace platform::headless {

// The printing of the simulated desktop: each print request is answered with
// the next scripted answer (cancelled when none is left) and recorded, with
// what was drawn on the page when it was printed.
class HeadlessPrinter {
 public:
  struct Answer {
    enum class Kind { Print, Cancel, NoPrinter, JobFails } kind = Kind::Cancel;
    Size page{};  // the printable area in device pixels, for Print
  };
  static Answer PrintOn(Size page) { return {Answer::Kind::Print, page}; }

  struct DrawnPicture {
    Rect to;
    Rect from;
    Bitmap picture;
  };
  struct Request {
    std::string jobName;
    Size page{};
    PrintResult result = PrintResult::Cancelled;
    std::vector<DrawnPicture> pictures;  // on the page, in drawing order
  };

  void AnswerNext(Answer answer) { answers_.push_back(answer); }
  const std::vector<Request>& Requests() const { return requests_; }

  PrintResult Print(const std::string& jobName, const DrawPrintPage& drawPage);

 private:
  std::deque<Answer> answers_;
  std::vector<Request> requests_;
};

}  // namespace platform::headless
