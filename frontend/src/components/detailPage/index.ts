export { DetailPageHeader, joinSubtitle, type DetailPageHeaderProps } from "./DetailPageHeader";
export { DetailGrid, DetailCard, type DetailCardProps } from "./DetailCard";
export {
  EmptyMark,
  EmptyNote,
  InfoRow,
  LinkRow,
  LinkListRow,
  PillLinks,
  MultilineText,
  type NamedItem,
} from "./rows";
export { TimestampsCard } from "./TimestampsCard";
export { ActionLines } from "./ActionLines";
export { RecordDetailGate } from "./RecordDetailGate";
export { RecordTagsCard } from "./RecordTagsCard";
export { useRecordDetailPage, type RecordDetailPageState } from "./useRecordDetailPage";
export { DetailPageDialogs, type DetailPageDialogsProps } from "./DetailPageDialogs";
export { DetailAttachments } from "./DetailAttachments";
export { RecordDetailFrame, type RecordDetailFrameProps } from "./RecordDetailFrame";
export { recordDetailRoute } from "./recordDetailRoute";
