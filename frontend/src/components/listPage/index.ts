export { ListPageHeader, type ListPageHeaderProps } from "./ListPageHeader";
export { RowActions } from "./RowActions";
export { FilterSelect, type FilterOption } from "./FilterSelect";
export { RecordFormModal } from "./RecordFormModal";
export { useRecordListPage, type RecordListPageState } from "./useRecordListPage";
export { ListPageDialogs, type ListPageDialogsProps } from "./ListPageDialogs";
export { formModalTitle } from "./formModalTitle";
export { RecordTable, type RecordTableProps } from "./RecordTable";
export { RecordListPage, type RecordListPageProps } from "./RecordListPage";
