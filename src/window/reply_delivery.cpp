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
  whole_.append(text);
  if (!by_script_) return;
  std::optional<std::string> script;
  if (page_is_ours()) script = reply_part_script(*id_, text, false);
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
  // The last rows, if any: the rest is "]" or ",<rows>]".
  if (by_script_ && rest.size() > 1) {
    auto script = page_is_ours() ? reply_part_script(*id_, rest, true) : std::nullopt;
    if (script) {
      run(*script);
    } else {
      by_script_ = false;
    }
  }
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
