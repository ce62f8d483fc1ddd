#pragma once

namespace lumevrin::window {

// The opener's page script: a primary-button click, not already handled and without Meta or
// Alt, on a link to http, https, mailto or tel that asks for a new window (target "_blank", or
// Ctrl or Shift held) goes to "plugin:opener|open_url" instead of the window.
inline constexpr const char* kOpenerLinkScript = R"JS(
(function () {
  var schemes = { "http:": 1, "https:": 1, "mailto:": 1, "tel:": 1 };
  document.addEventListener("click", function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var anchor = event.target && event.target.closest ? event.target.closest("a") : null;
    if (!anchor || !anchor.href) return;
    var url;
    try { url = new URL(anchor.href); } catch (error) { return; }
    if (!schemes[url.protocol]) return;
    if (anchor.target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    event.preventDefault();
    fetch("ipc://localhost/" + encodeURIComponent("plugin:opener|open_url"), {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ url: anchor.href })
    }).catch(function () {});
  });
})();
)JS";

}  // namespace lumevrin::window
