#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

typedef struct _WebKitWebView WebKitWebView;

namespace lumevrin::window {

// The way of one call's result to the page. When the page numbered the call (its command
// client does), a large result, or a list that comes in pieces while its command runs, goes
// ahead of the answer as scripts run in the page that hand it to the page's bridge under that
// number (reply_script, reply_part_script; a piece goes once the next one is written, the last
// with the end of the list), and the message is answered "#<id>". The engine runs
// the scripts and then delivers the answer in the order they were sent, so the answer need not
// wait for them, nor for the commands that run after this one. Whatever cannot go that way (a
// call without a number, a small result, a text a script would read otherwise) is answered as
// ASCII JSON text. Main thread only.
class ReplyDelivery {
 public:
  using Answer = std::function<void(std::string text)>;

  ReplyDelivery(WebKitWebView* view, std::optional<std::uint64_t> page_id);
  ReplyDelivery(const ReplyDelivery&) = delete;
  ReplyDelivery& operator=(const ReplyDelivery&) = delete;

  // A piece of a list, as the command wrote it (see ReplyPieces).
  void piece(std::string_view text);
  // Once: the rest of the result after the pieces, or the whole of it when none came; `answer`
  // gets the text to answer the message with.
  void finish(std::string rest, const Answer& answer);
  // Once, instead of finish: the call failed, and the page drops the pieces it holds.
  void abandon();

 private:
  bool page_is_ours() const;
  void run(const std::string& script);
  // Runs the part script of `pieces` (see reply_part_script); false by_script_ when it cannot.
  void send_part(std::string_view pieces, bool last);

  WebKitWebView* view_;  // lives as long as the process
  std::optional<std::uint64_t> id_;
  bool pieces_came_ = false;
  bool pieces_ran_ = false;
  bool by_script_;    // false once a piece cannot go as a script
  std::string whole_;  // the pieces as written, for an answer as text
  std::size_t unsent_from_ = 0;  // where the piece not sent yet begins in whole_
};

}  // namespace lumevrin::window
