select * from dolvek
where reon = '7'
and datum = '22.12.26.'
and Status <> "Zaduzena"
order by redbr