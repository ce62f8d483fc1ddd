#include "window/reply_delivery.hpp"

#include <webkit2/webkit2.h>

#include <optional>
#include <utility>

#include "window/ipc_request.hpp"

namespace lumevrin::window {

ReplyDelivery::ReplyDelivery(WebKitWebView* view) : view_(view) {
  static std::uint64_t next_id = 1;
  id_ = next_id++;
}

bool ReplyDelivery::page_is_ours() const {
  const char* page_uri = webkit_web_view_get_uri(view_);
  return page_uri && is_app_page(page_uri);
}

void ReplyDelivery::piece(std::string_view text) {
  pieces_came_ = true;
  whole_.append(text);
  if (!by_script_) return;
  std::optional<std::string> script;
  if (page_is_ours()) script = reply_part_script(id_, text, false);
  if (!script) {
    by_script_ = false;
    return;
  }
  run(*script);
}

void ReplyDelivery::finish(std::string rest, Answer answer) {
  if (!pieces_came_) {
    std::string text = json_as_ascii(std::move(rest));
    std::optional<std::string> script;
    if (text.size() >= kScriptReplyMinBytes && page_is_ours()) script = reply_script(id_, text);
    if (!script) return answer(std::move(text));
    when_run_ = [this, answer = std::move(answer), text = std::move(text)]() mutable {
      answer(by_script_ ? reply_marker(id_) : std::move(text));
    };
    return run(*script);
  }
  whole_.append(rest);
  // The last rows, if any: the rest is "]" or ",<rows>]".
  if (by_script_ && rest.size() > 1) {
    auto script = page_is_ours() ? reply_part_script(id_, rest, true) : std::nullopt;
    if (script) {
      run(*script);
    } else {
      by_script_ = false;
    }
  }
  when_run_ = [this, answer = std::move(answer)] {
    if (by_script_) return answer(reply_marker(id_));
    abandon();
    answer(json_as_ascii(std::move(whole_)));
  };
  if (running_ == 0) std::exchange(when_run_, nullptr)();
}

void ReplyDelivery::abandon() {
  if (!pieces_came_) return;
  const std::string script = reply_drop_script(id_);
  webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void ReplyDelivery::run(const std::string& script) {
  ++running_;
  webkit_web_view_evaluate_javascript(
      view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<ReplyDelivery>> self(static_cast<std::shared_ptr<ReplyDelivery>*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (value) g_object_unref(value);
        const bool succeeded = error == nullptr;
        if (error) g_error_free(error);
        (*self)->ran(succeeded);
      },
      new std::shared_ptr<ReplyDelivery>(shared_from_this()));
}

void ReplyDelivery::ran(bool succeeded) {
  if (!succeeded) by_script_ = false;
  if (--running_ == 0 && when_run_) std::exchange(when_run_, nullptr)();
}

}  // namespace lumevrin::window
