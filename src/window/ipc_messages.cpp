#include "window/ipc_messages.hpp"

#include <webkit2/webkit2.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "models/json_text.hpp"
#include "window/gobject_ref.hpp"
#include "window/ipc_bridge.hpp"
#include "window/ipc_request.hpp"

namespace lumevrin::window {
namespace {

constexpr const char* kNotText = "IPC messages must be JSON text";
constexpr const char* kNotOwnPage = "IPC calls are admitted from the app's own page only";

struct Route {
  IpcBridge& bridge;
  WebKitWebView* view;
};

// One reply the page waits for. The engine's objects are touched on the main thread only: the
// reply is sent and released there, and a reply whose responder was dropped unanswered is
// released there too (the engine then answers "undefined").
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context, WebKitWebView* view)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))), view_(view) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    if (!reply_) return;
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
          std::unique_ptr<PendingReply> held(static_cast<PendingReply*>(data));
          held->release();
          return G_SOURCE_REMOVE;
        },
        new PendingReply(std::exchange(reply_, nullptr), std::exchange(context_, nullptr), Adopt{}));
  }

  // Main thread only; once.
  void send(Reply reply) {
    if (!reply_) return;
    if (!reply) {
      webkit_script_message_reply_return_error_message(reply_, reply.error().c_str());
      return release();
    }
    std::string text = json_as_ascii(std::move(*reply));
    const char* page_uri = webkit_web_view_get_uri(view_);
    if (text.size() >= kScriptReplyMinBytes && page_uri && is_app_page(page_uri)) {
      static std::uint64_t next_delivery = 1;
      const std::uint64_t id = next_delivery++;
      if (auto script = reply_script(id, text)) {
        return deliver_by_script(id, std::move(*script), std::move(text));
      }
    }
    return_text(std::move(text));
  }

 private:
  struct Adopt {};
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context, Adopt)
      : reply_(reply), context_(context), view_(nullptr) {}

  void return_text(std::string text) {
    // The reply value must be made in the context of the message.
    auto* held = new std::string(std::move(text));
    GBytes* bytes = g_bytes_new_with_free_func(held->data(), held->size(),
                                               [](gpointer data) { delete static_cast<std::string*>(data); }, held);
    auto value = GObjectRef<JSCValue>::adopt(jsc_value_new_string_from_bytes(context_, bytes));
    g_bytes_unref(bytes);
    webkit_script_message_reply_return_value(reply_, value.get());
    release();
  }

  // Runs the delivery script in the page, then answers the message with the marker; if the
  // script could not run (the page is gone or has no bridge), the text is the answer after all.
  void deliver_by_script(std::uint64_t id, std::string script, std::string text) {
    struct Delivery {
      std::unique_ptr<PendingReply> pending;
      std::uint64_t id;
      std::string text;
    };
    auto* delivery = new Delivery{std::unique_ptr<PendingReply>(new PendingReply(
                                      std::exchange(reply_, nullptr), std::exchange(context_, nullptr), Adopt{})),
                                  id, std::move(text)};
    webkit_web_view_evaluate_javascript(
        view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Delivery> delivery(static_cast<Delivery*>(data));
          GError* error = nullptr;
          JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
          if (value) g_object_unref(value);
          if (error) {
            g_error_free(error);
            return delivery->pending->return_text(std::move(delivery->text));
          }
          delivery->pending->return_text(reply_marker(delivery->id));
        },
        delivery);
  }

  void release() {
    webkit_script_message_reply_unref(std::exchange(reply_, nullptr));
    g_object_unref(std::exchange(context_, nullptr));
  }

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  WebKitWebView* view_;  // lives as long as the process
};

// A responder that may be called once from any thread: the reply is sent from the main loop.
Responder main_loop_responder(std::shared_ptr<PendingReply> pending) {
  return [pending = std::move(pending)](Reply reply) {
    struct Job {
      std::shared_ptr<PendingReply> pending;
      Reply reply;
    };
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
          std::unique_ptr<Job> job(static_cast<Job*>(data));
          job->pending->send(std::move(job->reply));
          return G_SOURCE_REMOVE;
        },
        new Job{pending, std::move(reply)});
  };
}

gboolean message_received(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                          gpointer route_pointer) {
  const auto& route = *static_cast<Route*>(route_pointer);
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value), route.view);
  // Every frame of the view sees the handler; the policy and the navigation rules keep any frame
  // that is not of the app's origin out of the view, and this check refuses the view itself once
  // it shows anything else.
  const char* page_uri = webkit_web_view_get_uri(route.view);
  const bool page_is_local = page_uri && is_app_page(page_uri);
  if (!page_is_local) {
    pending->send(std::unexpected(json_string(kNotOwnPage)));
    return TRUE;
  }
  // Only text is read; any other value is refused without being looked into.
  if (!jsc_value_is_string(value)) {
    pending->send(std::unexpected(json_string(kNotText)));
    return TRUE;
  }
  GCharPtr text(jsc_value_to_string(value));
  auto call = parse_ipc_message(text ? text.get() : "");
  if (!call) {
    pending->send(std::unexpected(json_string(call.error())));
    return TRUE;
  }
  route.bridge.route(call->command, std::move(call->arguments), page_is_local, main_loop_responder(pending));
  return TRUE;
}

}  // namespace

std::string ipc_guard_script() {
  // The original postMessage stays in this closure only; the replacement cannot be changed back.
  return std::string(R"((function () {
  var handlers = window.webkit && window.webkit.messageHandlers;
  var bridge = handlers && handlers.)") +
         kIpcMessageHandler + R"(;
  if (!bridge) return;
  var prototype = Object.getPrototypeOf(bridge);
  var post = prototype.postMessage;
  Object.defineProperty(prototype, "postMessage", {
    value: function postMessage(message) {
      if (typeof message !== "string") return Promise.reject(new Error()" +
         json_string(json_string(kNotText)) + R"());
      return post.call(this, message);
    },
    writable: false,
    configurable: false,
    enumerable: true,
  });
})();)";
}

void register_ipc_messages(WebKitWebView* view, IpcBridge& bridge) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  auto* route = new Route{bridge, view};  // lives as long as the view: until the process ends
  const std::string signal = std::string("script-message-with-reply-received::") + kIpcMessageHandler;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(message_received), route);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kIpcMessageHandler, nullptr);

  const std::string guard = ipc_guard_script();
  WebKitUserScript* script =
      webkit_user_script_new(guard.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

}  // namespace lumevrin::window
