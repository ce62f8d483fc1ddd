export { ListPageHeader, type ListPageHeaderProps } from "./ListPageHeader";
export { RowActions } from "./RowActions";
export { FilterSelect, type FilterOption } from "./FilterSelect";
export { RecordFormModal } from "./RecordFormModal";
export { useRecordListPage } from "./useRecordListPage";
export { formModalTitle } from "./formModalTitle";
export { RecordTable, type RecordTableProps } from "./RecordTable";
