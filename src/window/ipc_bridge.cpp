#include "window/ipc_bridge.hpp"

#include <webkit2/webkit2.h>

#include <memory>

#include "models/json_text.hpp"
#include "window/app_config.hpp"
#include "window/gobject_ref.hpp"
#include "window/ipc_request.hpp"
#include "window/permissions.hpp"
#include "window/scheme_response.hpp"

namespace lumevrin::window {
namespace {

HeaderList cors_headers(const std::string& origin) {
  // Without the echo the engine drops the reply before the page sees it. A foreign origin
  // gets no echo, so it cannot read even the refusal.
  if (!is_app_origin(origin)) return {};
  return {{"Access-Control-Allow-Origin", origin}, {"Vary", "Origin"}};
}

void answer(WebKitURISchemeRequest* request, const std::string& origin, unsigned status, std::string json_body) {
  finish_request(request, status, "application/json", cors_headers(origin), std::move(json_body));
}

// A responder that may be called once from any thread: the request is finished on the main loop.
Responder main_loop_responder(WebKitURISchemeRequest* request, std::string origin) {
  struct Pending {
    GObjectRef<WebKitURISchemeRequest> request;
    std::string origin;
  };
  auto pending = std::make_shared<Pending>(Pending{GObjectRef<WebKitURISchemeRequest>::retain(request), origin});
  return [pending](Reply reply) {
    struct Job {
      std::shared_ptr<Pending> pending;
      Reply reply;
    };
    auto* job = new Job{pending, std::move(reply)};
    g_main_context_invoke(
        nullptr,
        [](gpointer data) -> gboolean {
          std::unique_ptr<Job> job(static_cast<Job*>(data));
          const bool ok = job->reply.has_value();
          std::string body = ok ? std::move(*job->reply) : std::move(job->reply.error());
          answer(job->pending->request.get(), job->pending->origin, ok ? 200 : 400, std::move(body));
          return G_SOURCE_REMOVE;
        },
        job);
  };
}

std::string header(WebKitURISchemeRequest* request, const char* name) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* value = headers ? soup_message_headers_get_one(headers, name) : nullptr;
  return value ? value : "";
}

std::optional<std::string> read_body(WebKitURISchemeRequest* request) {
  auto stream = GObjectRef<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request));
  std::string body;
  if (!stream) return body;
  char buffer[16 * 1024];
  for (;;) {
    GErrorHolder error;
    const gssize got = g_input_stream_read(stream.get(), buffer, sizeof buffer, nullptr, error.out());
    if (got < 0) return std::nullopt;
    if (got == 0) return body;
    body.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

void IpcBridge::register_on(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(
      context, std::string(kIpcScheme).c_str(),
      [](WebKitURISchemeRequest* request, gpointer self) { static_cast<IpcBridge*>(self)->handle(request); }, this,
      nullptr);
}

void IpcBridge::handle(WebKitURISchemeRequest* request) {
  const std::string origin = header(request, "Origin");
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const char* page_uri = view ? webkit_web_view_get_uri(view) : nullptr;
  const bool page_is_local = page_uri && is_app_page(page_uri);
  const std::string method = webkit_uri_scheme_request_get_http_method(request);

  if (method == "OPTIONS") {
    HeaderList headers = cors_headers(origin);
    if (!headers.empty()) {
      headers.emplace_back("Access-Control-Allow-Methods", "POST");
      headers.emplace_back("Access-Control-Allow-Headers", "Content-Type");
    }
    finish_request(request, 204, "text/plain", headers, {});
    return;
  }

  const auto command = command_from_path(webkit_uri_scheme_request_get_path(request));
  if (!command) {
    answer(request, origin, 404, json_string("missing command name"));
    return;
  }
  // Only the app's own pages may call, and only at the top level of the window.
  if (!is_app_origin(origin) || !page_is_local) {
    answer(request, origin, 403, json_string(acl_refusal(*command)));
    return;
  }
  if (method != "POST") {
    answer(request, origin, 405, json_string("IPC calls are POST requests"));
    return;
  }
  // Checked before the body is touched: reading a Blob or FormData body crashes the engine.
  if (!is_string_body(header(request, "Content-Type"))) {
    answer(request, origin, 415, json_string("IPC call bodies must be JSON text"));
    return;
  }
  auto body = read_body(request);
  if (!body) {
    answer(request, origin, 400, json_string("could not read the IPC call body"));
    return;
  }
  nlohmann::json arguments = nlohmann::json::object();
  if (!body->empty()) {
    arguments = nlohmann::json::parse(*body, nullptr, false);
    if (arguments.is_discarded()) {
      answer(request, origin, 400, json_string("IPC call arguments are not JSON"));
      return;
    }
  }
  route(*command, std::move(arguments), page_is_local, main_loop_responder(request, origin));
}

void IpcBridge::route(const std::string& command, nlohmann::json arguments, bool page_is_local,
                      Responder respond) {
  if (command.starts_with("plugin:")) {
    if (!facility_call_admitted(command, routes_.window_label, page_is_local)) {
      return respond(std::unexpected(json_string(acl_refusal(command))));
    }
    auto facility = routes_.facilities.find(command);
    if (facility == routes_.facilities.end()) return respond(std::unexpected(command_not_found(command)));
    return facility->second(arguments, std::move(respond));
  }
  if (auto hook = routes_.automation.find(command); hook != routes_.automation.end()) {
    return hook->second(arguments, std::move(respond));
  }
  Responder not_found = respond;
  Invocation invocation{command, std::move(arguments), false, std::move(respond), &routes_.app};
  if (!routes_.dispatcher.invoke(std::move(invocation))) not_found(std::unexpected(command_not_found(command)));
}

}  // namespace lumevrin::window
