#include "window/reply_delivery.hpp"

#include <webkit2/webkit2.h>

#include <utility>

#include "window/ipc_request.hpp"

namespace lumevrin::window {

ReplyDelivery::ReplyDelivery(WebKitWebView* view, std::optional<std::uint64_t> page_id)
    : view_(view), id_(page_id), by_script_(page_id.has_value()) {}

bool ReplyDelivery::page_is_ours() const {
  const char* page_uri = webkit_web_view_get_uri(view_);
  return page_uri && is_app_page(page_uri);
}

void ReplyDelivery::piece(std::string_view text) {
  pieces_came_ = true;
  const std::size_t start = whole_.size();
  whole_.append(text);
  if (!by_script_) return;
  // Each piece goes once the next one is written, the last with the end of the list: a list of a
  // piece or two reaches the page in one go, so the page draws it once, whole.
  if (start > unsent_from_) send_part(std::string_view(whole_).substr(unsent_from_, start - unsent_from_), false);
  unsent_from_ = start;
}

void ReplyDelivery::send_part(std::string_view pieces, bool last) {
  std::optional<std::string> script;
  if (page_is_ours()) script = reply_part_script(*id_, pieces, last);
  if (!script) {
    by_script_ = false;
    return;
  }
  run(*script);
  pieces_ran_ = true;
}

void ReplyDelivery::finish(std::string rest, const Answer& answer) {
  if (!pieces_came_) {
    std::string text = json_as_ascii(std::move(rest));
    std::optional<std::string> script;
    if (by_script_ && text.size() >= kScriptReplyMinBytes && page_is_ours()) script = reply_script(*id_, text);
    if (!script) return answer(std::move(text));
    run(*script);
    return answer(reply_marker(*id_));
  }
  whole_.append(rest);
  // The last rows: the piece not sent yet and the rest, which is "]" or ",<rows>]".
  const std::string_view last = std::string_view(whole_).substr(unsent_from_);
  if (by_script_ && last.size() > 1) send_part(last, true);
  if (by_script_) return answer(reply_marker(*id_));
  abandon();
  answer(json_as_ascii(std::move(whole_)));
}

void ReplyDelivery::abandon() {
  if (!pieces_ran_) return;
  run(reply_drop_script(*id_));
}

void ReplyDelivery::run(const std::string& script) {
  webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace lumevrin::window
