import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { appVersion, openDialog } from "../../api/facilities";
import { PageHeader } from "../../components/PageHeader";
import { useSettingsCommands } from "../../queries/settings";
import { AboutCard } from "./AboutCard";
import { BackupsSection } from "./BackupsSection";
import { DashboardPrefsCard } from "./DashboardPrefsCard";
import { DataCard } from "./DataCard";
import { DbLocationCard } from "./DbLocationCard";
import { LanguageCard } from "./LanguageCard";
import { LinkedInCard } from "./LinkedInCard";
import { loadSettingsValues } from "./loadSettingsValues";
import { ProfileCard } from "./ProfileCard";
import { quietly } from "./quietly";
import { ReminderCard } from "./ReminderCard";
import { PathCode, SettingsCard } from "./SettingsCard";
import {
  dbPathInFolder,
  initialSettingsValues,
  leadTimeToSave,
  SHOW_OVERDUE_KEY,
  type DashboardCardKey,
  type SettingsValues,
} from "./settingsValues";
import { useNotice } from "./useNotice";
import { PageNotice } from "./PageNotice";

export function SettingsPage() {
  const { t } = useTranslation();
  const commands = useSettingsCommands();
  const [values, setValues] = useState<SettingsValues>(initialSettingsValues);
  const [restartNotice, setRestartNotice] = useState(false);
  const [notice, notify] = useNotice();
  const update = (changed: Partial<SettingsValues>) => setValues((current) => ({ ...current, ...changed }));

  useEffect(() => {
    let open = true;
    const apply = (loaded: Partial<SettingsValues>) => {
      if (open) setValues((current) => ({ ...current, ...loaded }));
    };
    loadSettingsValues(commands, appVersion, apply).catch(() => {});
    return () => {
      open = false;
    };
  }, [commands]);

  const toggleCard = (key: DashboardCardKey, shown: boolean) => {
    // The box keeps its new state even when the write fails.
    update(key === SHOW_OVERDUE_KEY ? { showOverdue: shown } : { showStaleContacts: shown });
    void commands.setSetting(key, shown ? "true" : "false").catch(() => {});
  };

  const saveLeadTime = quietly(async () => {
    const hours = leadTimeToSave(values.leadTime);
    await commands.setReminderLeadTime(hours);
    update({ leadTime: String(hours) });
    notify(t("settings.ok_saved"));
  });

  const chooseFolder = quietly(async () => {
    const folder = await openDialog({ directory: true, multiple: false });
    if (typeof folder === "string") update({ customDbPath: dbPathInFolder(folder) });
  });

  const saveCustomDbPath = quietly(async () => {
    const path = values.customDbPath === "" ? null : values.customDbPath;
    await commands.setCustomDbPath(path);
    setRestartNotice(true);
    notify(path === null ? t("settings.ok_saved") : t("settings.db_copied"));
    // The program works on the moved file at once: show the path now in use.
    update({ dbPath: await commands.getDbPath() });
  });

  return (
    <div>
      <PageHeader title={t("settings.title")} />
      {notice ? <PageNotice text={notice} /> : null}
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
        <LanguageCard />
        <SettingsCard title={t("settings.db_path")}>
          <PathCode path={values.dbPath} />
        </SettingsCard>
        <ProfileCard />
        <DashboardPrefsCard
          showOverdue={values.showOverdue}
          showStaleContacts={values.showStaleContacts}
          onToggle={toggleCard}
        />
        <ReminderCard
          leadTime={values.leadTime}
          onChange={(leadTime) => update({ leadTime })}
          onSave={saveLeadTime}
        />
        <DbLocationCard
          dbPath={values.dbPath}
          customDbPath={values.customDbPath}
          restartNotice={restartNotice}
          onChange={(customDbPath) => {
            update({ customDbPath });
            setRestartNotice(false);
          }}
          onChooseFolder={chooseFolder}
          onSave={saveCustomDbPath}
        >
          <BackupsSection
            commands={commands}
            notify={notify}
            backupKeep={values.backupKeep}
            onBackupKeepChange={(backupKeep) => update({ backupKeep })}
          />
        </DbLocationCard>
        <LinkedInCard commands={commands} notify={notify} />
        <DataCard commands={commands} notify={notify} />
        <AboutCard commands={commands} version={values.version} />
      </div>
    </div>
  );
}
