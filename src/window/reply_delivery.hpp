#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

typedef struct _WebKitWebView WebKitWebView;

namespace lumevrin::window {

// The way of one call's result to the page. A large result, or a list that comes in pieces
// while its command runs, goes ahead of the answer as scripts run in the page that hand it to
// the page's bridge (reply_script, reply_part_script); the message is answered "#<id>" once they
// have run. Whatever cannot go that way (a small result, a text a script would read otherwise,
// a page without the bridge) is answered as ASCII JSON text. Main thread only.
class ReplyDelivery : public std::enable_shared_from_this<ReplyDelivery> {
 public:
  using Answer = std::function<void(std::string text)>;

  explicit ReplyDelivery(WebKitWebView* view);
  ReplyDelivery(const ReplyDelivery&) = delete;
  ReplyDelivery& operator=(const ReplyDelivery&) = delete;

  // A piece of a list, as the command wrote it (see ReplyPieces).
  void piece(std::string_view text);
  // Once: the rest of the result after the pieces, or the whole of it when none came; `answer`
  // gets the text to answer the message with.
  void finish(std::string rest, Answer answer);
  // Once, instead of finish: the call failed, and the page drops the pieces it holds.
  void abandon();

 private:
  bool page_is_ours() const;
  void run(const std::string& script);
  void ran(bool succeeded);

  WebKitWebView* view_;  // lives as long as the process
  std::uint64_t id_;
  bool pieces_came_ = false;
  bool by_script_ = true;  // false once a piece could not go, or did not run, as a script
  std::string whole_;      // the pieces as written, for an answer as text
  int running_ = 0;
  std::function<void()> when_run_;
};

}  // namespace lumevrin::window
