update dolvek
set
  Status = :Status
where
  ID = :OLD_ID