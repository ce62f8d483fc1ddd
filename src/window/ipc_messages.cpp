#include "window/ipc_messages.hpp"

#include <webkit2/webkit2.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "models/json_text.hpp"
#include "window/gobject_ref.hpp"
#include "window/ipc_bridge.hpp"
#include "window/ipc_request.hpp"
#include "window/transport_names.hpp"

namespace lumevrin::window {
namespace {

constexpr const char* kNotText = "IPC messages must be JSON text";
constexpr const char* kNotOwnPage = "IPC calls are admitted from the app's own page only";

// Pieces of a long list handed to the page and not yet run by it (see PendingReply::run).
constexpr std::size_t kPiecesInPage = 8;

struct Route {
  IpcBridge& bridge;
  WebKitWebView* view;
};

// Runs `job` on the main loop: at once when called there, else queued behind what is queued.
void on_main_loop(std::function<void()> job) {
  g_main_context_invoke(
      nullptr,
      [](gpointer data) -> gboolean {
        std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(data));
        (*owned)();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(job)));
}

bool page_is_ours(WebKitWebView* view) {
  const char* page_uri = webkit_web_view_get_uri(view);
  return page_uri && is_app_page(page_uri);
}

// One reply the page waits for, and the pieces of a long list on their way to it. The engine's
// objects are touched on the main thread only: scripts are run and the reply is sent and
// released there, and a reply whose responder was dropped unanswered is released there too (the
// engine then answers "undefined").
//
// A numbered call's result reaches the page ahead of its answer as scripts: the pieces of a list
// as the command writes them, then the rest of the list as the last piece; an object holding a
// long list as that list's pieces and then the object; any other result of kScriptReplyMinBytes
// or more as one script. The engine runs the scripts before it delivers the
// answer sent after them. Should the page have gone meanwhile, the new page has not registered
// the number, so the scripts are ignored there and the answer goes nowhere.
class PendingReply final : public ReplyPieces, public std::enable_shared_from_this<PendingReply> {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context, WebKitWebView* view,
               std::optional<std::uint64_t> delivery)
      : reply_(webkit_script_message_reply_ref(reply)),
        context_(JSC_CONTEXT(g_object_ref(context))),
        view_(view),
        delivery_(delivery) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() override {
    if (!reply_) return;
    on_main_loop([reply = reply_, context = context_] { release(reply, context); });
  }

  // Pieces for numbered calls only; the others are answered whole.
  ReplyPieces* pieces() { return delivery_ ? this : nullptr; }

  bool piece_full(std::size_t bytes) const override { return bytes >= transport::kPieceBytes; }

  // On the command's thread, before the reply: the script is made there, and run on the main loop
  // in the order the pieces came.
  void send(std::string_view rows) override {
    on_main_loop([self = shared_from_this(), script = piece_script(*delivery_, rows)]() mutable {
      self->run(std::move(script));
    });
  }

  // Main thread only; once.
  void finish(Reply reply) {
    if (!reply_) return;
    if (!reply) return fail(reply.error());
    if (pieces_sent_ > 0 || broken_) {
      // The result is the rest of the list; the answer goes once the page has run every piece.
      run(piece_script(*delivery_, *reply));
      if (broken_) return fail(json_string("the reply " + std::to_string(*delivery_) + " was not delivered"));
      answer_due_ = true;
      return answer_when_run();
    }
    std::string text = json_as_ascii(std::move(*reply));
    if (delivery_ && page_is_ours(view_)) {
      if (auto scripts = value_scripts(*delivery_, text)) {
        text = {};
        if (scripts->size() == 1) {
          evaluate(scripts->front());
          return answer(reply_marker(*delivery_, 1));
        }
        // An object with a long list: its pieces go as a list's do, the object last.
        for (std::string& script : *scripts) run(std::move(script));
        if (broken_) return fail(json_string("the reply " + std::to_string(*delivery_) + " was not delivered"));
        answer_due_ = true;
        return answer_when_run();
      }
    }
    answer(std::move(text));
  }

 private:
  // A piece that failed its check, or a page that is no longer ours, ends the delivery: the
  // call rejects rather than resolve with part of its list.
  //
  // At most kPiecesInPage pieces are in the page at once: the next goes when the page has run
  // one. A list command runs on the main thread, so the pieces that reach the page while it still
  // writes are the first kPiecesInPage, and the page parses them meanwhile. After it, most of a
  // piece's way is copying into fresh memory in both processes, about as costly as the page's
  // parse, so with several on their way one is copied while another is parsed. Pieces that wait
  // in the page run back to back in one turn of the engine's loop, holding off its timers and
  // drawing, so more of them at once would hold the page longer (bench/README.md has the
  // figures).
  void run(std::optional<std::string> script) {
    if (broken_ || !script || !page_is_ours(view_)) {
      broken_ = true;
      return;
    }
    waiting_.push_back(std::move(*script));
    ++pieces_sent_;
    run_next();
  }

  void run_next() {
    if (waiting_.empty() || in_page_ == kPiecesInPage) return;
    ++in_page_;
    const std::string script = std::move(waiting_.front());
    waiting_.pop_front();
    // The callback holds the reply until the page has run the script.
    auto* self = new std::shared_ptr<PendingReply>(shared_from_this());
    webkit_web_view_evaluate_javascript(
        view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
          std::unique_ptr<std::shared_ptr<PendingReply>> owned(static_cast<std::shared_ptr<PendingReply>*>(data));
          // A script that failed (the page went) leaves the page's count short: the call never
          // resolves with part of its list.
          if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr)) {
            g_object_unref(value);
          }
          (*owned)->ran_one();
        },
        self);
  }

  void ran_one() {
    --in_page_;
    run_next();
    answer_when_run();
  }

  void answer_when_run() {
    if (answer_due_ && in_page_ == 0 && waiting_.empty() && reply_) {
      answer_due_ = false;
      answer(reply_marker(*delivery_, pieces_sent_));
    }
  }

  void evaluate(const std::string& script) {
    webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }

  void fail(const std::string& error) {
    webkit_script_message_reply_return_error_message(reply_, error.c_str());
    release();
  }

  void answer(std::string text) {
    // The reply value must be made in the context of the message.
    auto* held = new std::string(std::move(text));
    GBytes* bytes = g_bytes_new_with_free_func(held->data(), held->size(),
                                               [](gpointer data) { delete static_cast<std::string*>(data); }, held);
    auto value = GObjectRef<JSCValue>::adopt(jsc_value_new_string_from_bytes(context_, bytes));
    g_bytes_unref(bytes);
    webkit_script_message_reply_return_value(reply_, value.get());
    release();
  }

  void release() { release(std::exchange(reply_, nullptr), std::exchange(context_, nullptr)); }
  static void release(WebKitScriptMessageReply* reply, JSCContext* context) {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }

  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  WebKitWebView* view_;  // lives as long as the process
  std::optional<std::uint64_t> delivery_;
  std::size_t pieces_sent_ = 0;
  bool broken_ = false;
  // Main thread only: pieces not yet handed to the page, those in the page, an answer held back.
  std::deque<std::string> waiting_;
  std::size_t in_page_ = 0;
  bool answer_due_ = false;
};

// A responder that may be called once from any thread: the reply is sent from the main loop.
Responder main_loop_responder(std::shared_ptr<PendingReply> pending) {
  return [pending = std::move(pending)](Reply reply) {
    on_main_loop([pending, reply = std::move(reply)]() mutable { pending->finish(std::move(reply)); });
  };
}

gboolean message_received(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                          gpointer route_pointer) {
  const auto& route = *static_cast<Route*>(route_pointer);
  JSCContext* context = jsc_value_get_context(value);
  const auto refuse = [&](std::string_view error) {
    std::make_shared<PendingReply>(reply, context, route.view, std::nullopt)->finish(std::unexpected(json_string(error)));
    return TRUE;
  };
  // Every frame of the view sees the handler; the policy and the navigation rules keep any frame
  // that is not of the app's origin out of the view, and this check refuses the view itself once
  // it shows anything else.
  const bool page_is_local = page_is_ours(route.view);
  if (!page_is_local) return refuse(kNotOwnPage);
  // Only text is read; any other value is refused without being looked into.
  if (!jsc_value_is_string(value)) return refuse(kNotText);
  GCharPtr text(jsc_value_to_string(value));
  auto call = parse_ipc_message(text ? text.get() : "");
  if (!call) return refuse(call.error());
  auto pending = std::make_shared<PendingReply>(reply, context, route.view, call->delivery);
  ReplyPieces* pieces = pending->pieces();
  route.bridge.route(call->command, std::move(call->arguments), page_is_local, main_loop_responder(std::move(pending)),
                     pieces);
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
