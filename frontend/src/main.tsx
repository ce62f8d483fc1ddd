import { QueryClientProvider } from "@tanstack/react-query";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { BrowserRouter } from "react-router";
import { installExternalLinkHandler } from "./api/facilities";
import { installSanitizerRules } from "./components/richtext/sanitizeHtml";
import { i18n, initI18n } from "./i18n";
import { installInvalidFieldInView } from "./lib/formChecks/invalidFieldInView";
import { installValidationMessages } from "./lib/formChecks/validationMessages";
import { queryClient } from "./queries/queryClient";
import { AppRoutes } from "./shell/AppRoutes";
import { dismissSplash } from "./splash";
import "./styles/index.css";

initI18n();
installExternalLinkHandler();
installSanitizerRules();
installValidationMessages(document, () => i18n.getFixedT(i18n.language));
installInvalidFieldInView(document);

const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <QueryClientProvider client={queryClient}>
        <BrowserRouter>
          <AppRoutes />
        </BrowserRouter>
      </QueryClientProvider>
    </StrictMode>,
  );
}

// Two frames after the render request: the first screen is laid out under the
// splash, whether or not its data has arrived.
requestAnimationFrame(() => requestAnimationFrame(dismissSplash));
